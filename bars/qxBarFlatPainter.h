#pragma once
// The flat look: one-pixel frames instead of raised and sunken edges, a light toolbar colour, the
// selection as a highlight-coloured frame around a lightly tinted face, menus with a tinted icon
// band, and shadows under floating bars and menus. Its colours are the manager's flat brushes.

#include "bars/qxBarPainter.h"

class TqxBarFlatPainter : public TqxBarPainter {
  KX_CLASS(TqxBarFlatPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;

  // --- the flat painter's own operations, after the base ones --------------------------------
  virtual void ButtonControlDrawArrowFrame(TqxBarItemControl* AControl, HDC DC, bool ADowned, bool ASelected,
                                           TqxBarPaintType APaintType, HBRUSH ABrush, const TRect& R);
  virtual HBRUSH MenuGlyphAreaBrush(TqxBarItemControl* AControl);
  virtual HBRUSH StaticBorderBrush(TqxBarItemControl* AControl, TqxBarStaticBorderStyle ABorderStyle);
  // The frame of a bar opened from AOwnerBarControl, its inside filled with the owner brush.
  virtual void BarDrawBarControlOwner(TCustomqxBarControl* ABarControl, HDC DC,
                                      TCustomqxBarControl* AOwnerBarControl, const TRect& R);
  // R's frame without the seam where the bar (or item control) and the bar it opened meet: the
  // seam takes the owner brush so that the two frames read as one outline.
  virtual void BarDrawBarControlOwnerBorder(TCustomqxBarControl* ABarControl, HDC DC,
                                            TCustomqxBarControl* AOwnerBarControl,
                                            TqxBarItemControl* AItemControl, const TRect& R);
  virtual void BarDrawBarControlOwnerFrame(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R);
  virtual void BarDrawBarControlOwnerLink(TCustomqxBarControl* ABarControl, HDC DC,
                                          TqxBarItemControl* AItemControl, const TRect& ALinkR, const TRect& R);
  virtual TColor SubMenuControlGetSeparatorColor() { return TColor(0xFF000000 | 16); } // COLOR_BTNSHADOW

  // --- values -----------------------------------------------------------------------------------
  int GetBorderSize() override { return 1; }
  int GetControlCaptionOffset(TqxBarItemControl* ABarItemControl) override;
  bool IsFlatGlyphImage() override { return true; }
  bool IsFlatItemText() override { return true; }
  bool IsGlyphImageHasShadow() override { return true; }
  int LoweredBorderSize() override { return 1; }
  int TextAreaOffset(TqxBarItemControl* ABarItemControl) override;
  int BeforeFingersSize() override { return 1; }
  int FingersSize(TCustomqxBarControl* ABarControl) override {
    return GripperSize(ABarControl) + BeforeFingersSize() + 2;
  }
  int RealButtonArrowWidth(TqxBarManager* AManager) override {
    return TqxBarPainter::RealButtonArrowWidth(AManager) - 1;
  }
  int RealLargeButtonArrowWidth(TqxBarManager* AManager) override {
    return TqxBarPainter::RealLargeButtonArrowWidth(AManager) - 1;
  }
  int SubMenuBeginGroupIndent() override { return 8; }
  bool BarChildrenHaveShadows(TCustomqxBarControl*) override { return true; }
  HBRUSH BarToolbarBrush(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarToolbarBrushEx(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarToolbarBrushEx2(TCustomqxBarControl*) override;
  HBRUSH BarToolbarDownedBrush(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarToolbarDownedSelBrush(TCustomqxBarControl* ABarControl) override;
  HBRUSH BarToolbarSelBrush(TCustomqxBarControl* ABarControl) override;
  int BarBeginGroupSize() override { return 5; }
  int BarBeginGroupSideSize() override { return (BarBeginGroupSize() - 1) / 2; }
  bool IsQuickControlPopupOnRight() override { return true; }
  int CorrectButtonControlDefaultHeight(int ADefaultHeight) override { return ADefaultHeight + 2; }
  int CorrectButtonControlDefaultWidth(int ADefaultWidth) override { return ADefaultWidth + 9; }
  int SubMenuControlArrowsOffset() override { return 1; }
  int SubMenuControlBeginGroupSize() override { return 5; }
  TRect SubMenuControlBeginGroupRect(TCustomqxBarControl* ABarSubMenuControl, TqxBarItemControl* AControl,
                                     const TRect& AItemRect) override;
  void SubMenuControlCalcDrawingConsts(TkxCanvas* ACanvas, int ATextSize, int& AMarkSize,
                                       int& AMenuArrowWidth) override;
  int SubMenuControlDetachCaptionAreaSize(TCustomqxBarControl* ABarSubMenuControl) override {
    return TqxBarPainter::SubMenuControlDetachCaptionAreaSize(ABarSubMenuControl) - 2; // caption height + 1
  }
  TRect SubMenuControlGetItemIconRect(const TRect& AItemRect, int AIconAreaSize) override;
  TRect SubMenuControlGetItemTextRect(TqxBarItemControlDrawParams* ADrawParams, const TRect& AItemRect) override;
  int SubMenuControlGetItemTextIndent(TqxBarItemControlDrawParams* ADrawParams) override {
    return TqxBarPainter::SubMenuControlGetItemTextIndent(ADrawParams) + 6;
  }
  // Half of what is left after the four pixels around the arrow; even from 5 on so that the
  // expand chevrons stay centred.
  int SubMenuControlMarkArrowSize(int AMarkSize) override;
  int SubMenuControlNormalItemHeight() override { return 20; }
  void SubMenuControlOffsetDetachCaptionRect(TCustomqxBarControl*, TRect& R) override { R.Inflate(-2, -2); }
  int SubMenuControlTextSize(TkxCanvas* ACanvas) override { return TqxBarPainter::SubMenuControlTextSize(ACanvas) + 1; }
  HBRUSH SubMenuControlToolbarItemsBrush(TCustomqxBarControl*) override;
  TRect EditControlBorderOffsets(TqxBarPaintType) override { return TRect(1, 1, 1, 1); }
  bool EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams* ADrawParams) override;
  int EditControlCaptionRelativeLeftIndent(TqxBarItemControlDrawParams* ADrawParams) override;
  int EditControlCaptionAbsoluteLeftIndent(TqxBarItemControlDrawParams*) override { return 6; }
  int EditControlCaptionRightIndent(TqxBarItemControlDrawParams*) override { return 5; }
  TRect EditControlSubMenuGlyphIndents(TqxBarItemControlDrawParams*) override { return TRect(7, 0, 0, 0); }
  bool EditControlGlyphIsDrawSelected(TqxBarItemControlDrawParams* ADrawParams) override;
  HBRUSH EditControlGetRightCaptionIndentBrush(TqxBarItemControlDrawParams* ADrawParams) override;
  bool HasEditControlExternalFrame(TqxBarPaintType APaintType, bool ASelected) override {
    return ASelected && APaintType == ptMenu;
  }
  bool CanUpdateBarPartly() override { return true; }
  bool IsDateNavigatorFlat() override { return true; }
  int ContainerControlSubMenuOffset(TqxBarItemControl*) override { return 9; }
  bool InPlaceSubItemControlIsFlatItemText(TqxBarItemControlDrawParams* ADrawParams) override {
    return TqxBarPainter::InPlaceSubItemControlIsFlatItemText(ADrawParams) && IsFlatItemTextForMenu();
  }
  bool InPlaceSubItemControlIsArrowSelected(TqxBarItemControlDrawParams* ADrawParams) override;
  TColor ComboControlArrowColor(TqxBarItemControlDrawParams* ADrawParams) override;
  HBRUSH ComboControlButtonBrush(TqxBarItemControlDrawParams* ADrawParams) override;
  HBRUSH ButtonControlArrowBrush(TqxBarItemControlDrawParams* ADrawParams) override;
  HBRUSH GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType APaintType, bool AGrayScale,
                         bool AForceUseBkBrush, bool ADroppedDown, bool ADrawDowned, bool ADowned,
                         bool ASelected, bool AGlyphEmpty) override;
  bool IsGlyphImageBackgroundOpaque(TqxBarItemControl* ABarItemControl, bool ADown, bool ASelected,
                                    bool ADrawDowned, bool AGlyphEmpty) override;

  // --- drawing ----------------------------------------------------------------------------------
  // The up button reaches one pixel into the down button: the two share their frame line.
  void CalculateSpinEditParts(TqxBarItemControlDrawParams* ADrawParams, TqxBarItemControlParts& AParts,
                              const TRect& ABounds) override;
  void SpinEditControlDrawButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R, int APart) override;
  void DateNavigatorDrawButton(TqxBarItemControl* AItem, HDC DC, bool APressed, const String& ACaption,
                               const TRect& R) override;
  // The frame, then its ring is kept out of the clip so that the edit box drawn next leaves it.
  void EditControlDrawSelectionFrame(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  void DrawQuickCustItemFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool ASelected, TRect& ACheckRect,
                              TRect& R) override;
  void DrawQuickCustItemFrameSelected(TqxBarItemControl* ABarItemControl, HDC DC, bool ASelected, const TRect& R,
                                      const TRect& ACheckR) override;
  // The entry's text two pixels lower while it is selected.
  void CustomComboDrawItem(TqxBarCustomCombo* ACombo, TCanvas* ACanvas, int AIndex, const TRect& R,
                           TOwnerDrawState AState) override;
  void DrawLowered(HDC DC, TRect& R) override;
  void DrawStaticBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) override;
  void FrameAndFillRect(TqxBarItemControl* ABarItemControl, HDC DC, bool APressed, bool ASelected,
                        bool AEnabled, TRect& R) override;
  void DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  void DrawButtonControlArrowBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                        HBRUSH ABrush) override;
  void ComboControlDrawSimpleButton(TqxBarItemControlDrawParams* ADrawParams, TRect& R, HBRUSH ABrush) override;
  void EditControlDrawBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) override;
  // Striped grip: one-pixel lines across the grip strip, alternately shadow and toolbar colour.
  void BarDrawDockedBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                              TRect& R) override;
  void BarDrawFloatingBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                const TRect& CR, TRect& R) override;
  void BarDrawBeginGroup(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH ABrush,
                         bool AHorizontalLine) override;
  void BarDrawCloseButton(TqxBarControl* ABarControl, HDC DC, const TRect& R) override;
  void BarDrawMark(TqxBarControl* ABarControl, HDC DC, const TRect& R) override;
  void BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& R) override;
  void BarDrawMDIButton(TqxBarControl* ABarControl, int AButton, int AState, HDC DC, const TRect& R) override;
  void SubMenuControlDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R) override;
  void SubMenuControlDrawClientBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, HBRUSH ABrush,
                                      const TRect& R) override;
  void SubMenuControlDrawDetachCaption(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R) override;
  void SubMenuControlDrawBeginGroup(TCustomqxBarControl* ABarSubMenuControl, TqxBarItemControl* AControl,
                                    const TRect& ABeginGroupRect, TkxCanvas* ACanvas) override;
  void SubMenuControlDrawSeparator(TkxCanvas* ACanvas, const TRect& R) override;

  // Where the link to the bar that opened ABarControl lies, in DC coordinates of AItemControl's bar
  // (or of ABarControl's window without one); empty when the two do not touch. With AOwnerControl,
  // the control that opened ABarControl, its client area when the link lies there, else its window.
  TRect CalcOwnerLinkRect(TCustomqxBarControl* ABarControl, TqxBarItemControl* AItemControl,
                          TCustomqxBarControl* AOwnerControl = nullptr);

protected:
  // The visual-style painter borrows the floating border and the check sign.
  friend class TqxBarXPPainter;
  void PaintGlyphFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit, bool ADroppedDown,
                       bool ADrawDowned, bool ADowned, bool ASelected, bool AGlyphEmpty,
                       TqxBarPaintType APaintType, const TRect& R, bool AHasRoom, HBRUSH ABrush) override;
  void PaintCheckSign(TqxBarItemControl* ABarItemControl, HDC DC, int AScale, int X, int Y) override;
  void PaintSelectionFrame(HDC DC, const TRect& R) override;
  TColor FloatingCaptionFillColor(TqxBarControl*, bool) override { return clInactiveCaption; }
  TColor CaptionSignColor(TqxBarControl* ABarControl, int AState) override;
  int MarkSignSysColorIndex(TqxBarControl* ABarControl) override;
  void FloatingCaptionTextOrigin(TqxBarControl* ABarControl, int& X, TRect& R) override;
  TColor SysPanelBorderColor() override { return clBtnShadow; }
  TkxCustomLookAndFeelPainter* LookAndFeelPainter() override;
  void SubMenuDrawScrollSeparator(TCustomqxBarControl*, TkxCanvas*, bool) override {}
  void SubMenuDrawExpandButtonFrame(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R) override;
  void PaintSpinArrow(TqxBarItemControlDrawParams* ADrawParams, const TPoint& P, int APart) override;
};
