#pragma once
// The Office 2003 look: toolbars with rounded outlines and gradient faces lying on a gradient dock,
// menus with a gradient icon band, hot and pressed items with gradient faces inside the scheme's
// highlight frame, grips made of dots, and mark arrows and chevrons with a light shadow copy. Every
// colour comes from the process-wide Office 2003 colour set, which the manager holds while it
// exists; what is not changed here is drawn as by the flat painter.

#include "bars/qxBarFlatPainter.h"

class TqxBarOffice11Painter : public TqxBarFlatPainter {
  KX_CLASS(TqxBarOffice11Painter, TqxBarFlatPainter)
  using TqxBarFlatPainter::TqxBarFlatPainter;

  // --- the painter's own operations, after the flat ones ------------------------------------------
  // A line of dots in R; AVertical gives a vertical line.
  virtual void PaintGripDots(TCustomqxBarControl* AControl, HDC DC, bool AVertical, const TRect& R);
  // The empty columns (rows) before a docked toolbar's outline.
  virtual int BarBeforeFingersIndent() { return 2; }

  // The menu draws one border only: it has a background picture, or its owner gives it a band.
  bool SubMenuControlIsSingleMenuBorder(TCustomqxBarControl* ABarSubMenuControl);

  // --- values -----------------------------------------------------------------------------------
  bool IsFlatGlyphImage() override { return false; }
  bool IsGlyphImageHasShadow() override { return false; }
  bool IsItemTextSelectedInverted() override;
  HBRUSH StaticBorderBrush(TqxBarItemControl* AControl, TqxBarStaticBorderStyle ABorderStyle) override;
  int BeforeFingersSize() override {
    return TqxBarFlatPainter::BeforeFingersSize() + BarBeforeFingersIndent();
  }
  int BorderSizeX() override { return 3; }
  int BorderSizeY() override { return 3; }
  int EmptyFingersSize() override { return 2; }
  bool IsNativeBackground() override { return true; }
  // Menus and pop-up bars cast shadows; toolbars, floating ones too, do not.
  bool BarHasShadow(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarControlOwnerBrush(TqxBarManager* AManager) override;
  HBRUSH BarToolbarBrush(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarToolbarBrushEx2(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarToolbarDownedBrush(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarToolbarDownedSelBrush(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarToolbarSelBrush(TCustomqxBarControl* ABarControl) override;
  int ComboBoxArrowWidth(TCustomqxBarControl*, int) override { return 13; }
  // The main menu bar lies flat on its dock: no border across it.
  TRect BarBorderSizes(TqxBar* ABar, TqxBarDockingStyle ADockingStyle) override;
  TRect BarBorderPaintSizes(TqxBar* ABar) override;
  // A bordered bar's mark reaches into the outline.
  TRect BarMarkRect(TqxBarControl* ABarControl) override;
  void BarMarkRectInvalidate(TqxBarControl* ABarControl) override;
  HBRUSH MenuGlyphAreaBrush(TqxBarItemControl* AControl) override;
  TColor SubMenuControlGetSeparatorColor() override;
  HBRUSH SubMenuControlToolbarItemsBrush(TCustomqxBarControl* ABarSubMenuControl) override;
  bool SubMenuControlHasBand() override { return true; }
  void SubMenuControlOffsetDetachCaptionRect(TCustomqxBarControl*, TRect& R) override { R.Inflate(-2, -4); }
  // The expand mark is as high as the expand bitmap and a pixel above and below it.
  void SubMenuControlCalcDrawingConsts(TkxCanvas* ACanvas, int ATextSize, int& AMarkSize,
                                       int& AMenuArrowWidth) override;
  int SubMenuControlDetachCaptionAreaSize(TCustomqxBarControl* ABarSubMenuControl) override {
    return TqxBarPainter::SubMenuControlDetachCaptionAreaSize(ABarSubMenuControl) + 2; // caption height + 5
  }
  HBRUSH ButtonControlArrowBrush(TqxBarItemControlDrawParams* ADrawParams) override;
  HBRUSH ComboControlButtonBrush(TqxBarItemControlDrawParams* ADrawParams) override;
  TColor ComboControlArrowColor(TqxBarItemControlDrawParams* ADrawParams) override;
  bool EditControlCaptionBackgroundIsOpaque(TqxBarItemControlDrawParams* ADrawParams) override;
  bool EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams* ADrawParams) override;
  int EditControlCaptionAbsoluteLeftIndent(TqxBarItemControlDrawParams* ADrawParams) override;
  TRect EditControlSubMenuGlyphIndents(TqxBarItemControlDrawParams* ADrawParams) override;
  bool EditControlShowIconDefault(TqxBarPaintType APaintType) override { return APaintType == ptMenu; }
  bool EditButtonIsCustomBackground(TkxButtonState AState) override {
    return AState == kxbsDefault || AState == kxbsPressed;
  }
  void EditButtonDrawBackground(TqxBarItemControlDrawParams* ADrawParams, TkxButtonState AState, HBRUSH ABrush,
                                const TRect& R) override;
  void DropDownListBoxDrawBorder(HDC DC, TColor AColor, const TRect& R) override;
  int ProgressControlIndent(TqxBarItemControlDrawParams* ADrawParams) override;
  // The themed button while visual styles are on, else the flat one.
  void DateNavigatorDrawButton(TqxBarItemControl* AItem, HDC DC, bool APressed, const String& ACaption,
                               const TRect& R) override;
  TColor DateNavigatorHeaderColor() override;
  HBRUSH InPlaceSubItemControlBrush(TqxBarItemControlDrawParams* ADrawParams) override;
  TColor EditGetDisabledBkColor(TqxBarItemControl*) override { return clBtnFace; }
  TColor EditGetDisabledTextColor(TqxBarItemControl* AControl) override;
  // Separators of menus stand on the light band colour.
  void DrawSeparatorGlyphAndCaption(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  void ButtonControlDrawArrowFrame(TqxBarItemControl* AControl, HDC DC, bool ADowned, bool ASelected,
                                   TqxBarPaintType APaintType, HBRUSH ABrush, const TRect& R) override;
  void BarDrawBarControlOwnerFrame(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R) override;

  // --- drawing ----------------------------------------------------------------------------------
  // The dock's gradient, painted once into its cache bitmap and copied from there, so that the
  // pieces behind every bar of the dock make one gradient.
  void DockControlFillBackground(TqxDockControl* ADockControl, HDC DC, TColor AColor, HBRUSH ABrush,
                                 const TRect& AWholeR, const TRect& ASourceR, const TRect& ADestR) override;
  void BarDrawDockedBackground(TqxBarControl* ABarControl, HDC DC, const TRect& ASourceR, const TRect& ADestR,
                               HBRUSH ABrush, TColor AColor) override;
  void BarDrawFloatingBackground(TCustomqxBarControl* ABarControl, HDC DC, const TRect& ASourceR,
                                 const TRect& ADestR, HBRUSH ABrush, TColor AColor) override;
  void BarDrawOwnerLink(TCustomqxBarControl* ABarControl, HDC DC) override;
  // The seam under a dropped-down button takes the colour of the button's half it touches.
  void BarDrawBarControlOwnerLink(TCustomqxBarControl* ABarControl, HDC DC, TqxBarItemControl* AItemControl,
                                  const TRect& ALinkR, const TRect& R) override;
  // The rounded outline with its shadow edge and, on a bar with a mark, the mark's share of it;
  // then the dotted grip. R is left as it is.
  void BarDrawDockedBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                              TRect& R) override;
  void BarDrawFloatingBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                const TRect& CR, TRect& R) override;
  void BarDrawFloatingBarCaption(TqxBarControl* ABarControl, HDC DC, const TRect& CR, const TRect& R,
                                 HBRUSH AToolbarBrush) override;
  void BarDrawCaptionElement(TqxBarControl* ABarControl, HDC DC, const TRect& R,
                             TqxBarMarkState AState) override;
  void BarDrawBeginGroup(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH ABrush,
                         bool AHorizontalLine) override;
  void BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                             const TRect& R) override;
  void FrameAndFillRect(TqxBarItemControl* ABarItemControl, HDC DC, bool APressed, bool ASelected,
                        bool AEnabled, TRect& R) override;
  void ComboControlDrawSimpleButton(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                    HBRUSH ABrush) override;
  void EditControlDrawBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) override;
  // The icon rectangle is left alone: an unselected item shows the menu's band there.
  void DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  // The band's split gradient, the rest of R in ABrush; the menu's picture instead when it has one.
  void SubMenuControlDrawBackground(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                    TColor AColor, HBRUSH ABrush, const TRect& R) override;
  void SubMenuControlDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R) override;
  void SubMenuControlDrawClientBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, HBRUSH ABrush,
                                      const TRect& R) override;
  void SubMenuControlDrawDetachCaption(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                       const TRect& R) override;

protected:
  void PaintSelectionFrame(HDC DC, const TRect& R) override;
  TColor TextColorByState(TqxBarItemControl* ABarItemControl, bool ASelected, bool AFlat) override;
  void DisabledTextAndShadow(TqxBarItemControl* ABarItemControl, bool ASelected, bool AFlat,
                             TColor& ATextColor, TColor& AShadowColor) override;
  bool UseFadedDisabledImages(TCustomqxBarControl*) override { return true; }
  bool SubMenuPlainRecentGroups() override { return true; }
  TColor FloatingCaptionFillColor(TqxBarControl* ABarControl, bool AActive) override;
  TColor FloatingCaptionTextColor(TqxBarControl* ABarControl) override;
  TColor CaptionSignColor(TqxBarControl* ABarControl, int AState) override;
  void PaintSmallArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool ASelected, bool AEnabled,
                       TkxArrowDirection ADirection) override;
  void PaintSizedArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool AEnabled, bool ASelected,
                       int ASize, TkxArrowDirection ADirection) override;
  void PaintGlyphFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit, bool ADroppedDown,
                       bool ADrawDowned, bool ADowned, bool ASelected, bool AGlyphEmpty,
                       TqxBarPaintType APaintType, const TRect& R, bool AHasRoom, HBRUSH ABrush) override;
  // The customize arrow and the truncation chevrons, each with a light copy a pixel right and down.
  void BarDrawMarkSign(TqxBarControl* ABarControl, HDC DC, const TRect& R) override;
  // The expand bitmap instead of chevrons.
  void PaintExpandChevrons(TCustomqxBarControl* ABarSubMenuControl, HDC DC, bool ASelected,
                           const TRect& R) override;
  TkxCustomLookAndFeelPainter* LookAndFeelPainter() override;
  // An item control that opens a menu of its own: a sub-item, or a dropped-down button, on any bar
  // but a quick-customizing one.
  bool IsDropDownControl(TqxBarItemControl* AControl);

private:
  void DrawHorizontalOutline(TqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush, const TRect& R);
  void DrawVerticalOutline(TqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush, const TRect& R);
};
