/*
 * Supplies the sizes, brushes and drawing steps that the bar code asks of a painter, by overriding
 * the virtual methods of TqxBarPainter. Several sizes are built from others through virtual calls,
 * so a change to one base value, such as the gripper size or the begin-group size, moves the ones
 * computed from it. The static functions can be called with no painter at hand, and a drawing
 * override can hand its work to one of them. Two further static functions turn item or button
 * flags into the state numbers that theme drawing takes.
 */
#pragma once
// The visual-style look: buttons, grips, separators, spin buttons, progress bars, edit frames,
// combo buttons, MDI and caption buttons and status-bar backgrounds drawn by the theme service
// through the process-wide theme handles; texts, menu backgrounds and selection colours stay
// system colours. The manager uses it only while visual styles are available; where a theme part
// cannot be drawn nothing is drawn for it.
//
// Its theme metrics are measured at every construction (the manager makes the painter again after
// each theme change) and shared by every painter of the class: the last construction wins.

#include "bars/qxBarPainter.h"

// An inline override that builds on the inherited value calls TqxBarPainter by its qualified name;
// an unqualified call there would reach the override again and recurse without end. The static
// members have no object, so they can't use the virtual sizes and brushes declared below.
class TqxBarXPPainter : public TqxBarPainter {
  KX_CLASS(TqxBarXPPainter, TqxBarPainter)
  explicit TqxBarXPPainter(TkxCustomLookAndFeelPainter* AData);

  // --- called on the class, without a painter --------------------------------------------------
  // The cached size of the status bar's themed grip.
  static TSize StatusBarNativeGripSize(TqxBarManager* AManager);
  // The themed status-bar background, painted once over AWholeR into the bar's background cache;
  // ADestR is copied from it at ASourceR's top-left.
  static void StatusBarFillNativeBackground(TCustomqxBarControl* ABarControl, HDC DC, TColor AColor,
                                            HBRUSH ABrush, const TRect& AWholeR, const TRect& ASourceR,
                                            const TRect& ADestR);
  // The virtual DateNavigatorDrawButton passes its arguments here unchanged, so a call through a
  // painter and a call on the class draw the same button. A change to the look belongs here, not
  // in the override.
  static void DateNavigatorDrawNativeButton(TqxBarItemControl* AItem, HDC DC, bool APressed,
                                            const String& ACaption, const TRect& R);
  // The themed size grip over R; False when the theme could not draw it.
  static bool DrawNativeSizeGrip(HDC DC, const TRect& R);

  // --- values -----------------------------------------------------------------------------------
  HBRUSH GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType APaintType, bool AGrayScale,
                         bool AForceUseBkBrush, bool ADroppedDown, bool ADrawDowned, bool ADowned,
                         bool ASelected, bool AGlyphEmpty) override;
  int GlyphDownShift(TqxBarItemControl*) override { return 1; }
  // The shift works the opposite way to what the flag suggests: 1 while ADown is false and 0 once
  // it is true.
  int GlyphDrawDownedShift(TqxBarItemControl*, bool ADown) override { return ADown ? 0 : 1; }
  bool IsFlatGlyphImage() override { return true; }
  // Zero here, yet still a term of FingersSize, so a descendant that needs room before the gripper
  // can override this alone.
  int BeforeFingersSize() override { return 0; }
  // The gripper, the space before it and 2 pixels more: a gripper of 5 gives 5 + 0 + 2 = 7. Both
  // parts come from virtual calls, so the sum follows any override of them.
  int FingersSize(TCustomqxBarControl* ABarControl) override {
    return GripperSize(ABarControl) + BeforeFingersSize() + 2;
  }
  int GripperSize(TCustomqxBarControl*) override;
  // The themed arrow part is 3 wider than the inherited width: an inherited 11 becomes 14. Code
  // that lays out or hit-tests the arrow should ask this method and not the base value.
  int RealButtonArrowWidth(TqxBarManager* AManager) override {
    return TqxBarPainter::RealButtonArrowWidth(AManager) + 3;
  }
  int RealLargeButtonArrowWidth(TqxBarManager* AManager) override {
    return TqxBarPainter::RealLargeButtonArrowWidth(AManager) + 3;
  }
  bool IsNativeBackground() override { return true; }
  HBRUSH BarToolbarBrush(TCustomqxBarControl* ABarControl) override;
  // Gives the same brush as BarToolbarBrush, through a virtual call, so overriding that one
  // changes both.
  HBRUSH BarToolbarBrushEx(TCustomqxBarControl* ABarControl) override { return BarToolbarBrush(ABarControl); }
  HBRUSH BarToolbarDownedSelBrush(TCustomqxBarControl*) override;
  HBRUSH BarToolbarSelBrush(TCustomqxBarControl*) override;
  int ComboBoxArrowWidth(TCustomqxBarControl* ABarControl, int cX) override;
  // BarBeginGroupSideSize is derived from this value, so the two stay consistent without being set
  // separately.
  int BarBeginGroupSize() override;
  TSize BarCloseButtonSize() override;
  int GetButtonBorderHeight() override;
  // Tied to the height, so the button border is equally thick both ways; override
  // GetButtonBorderHeight to change the two together.
  int GetButtonBorderWidth() override { return GetButtonBorderHeight(); }
  TRect EditControlBorderOffsets(TqxBarPaintType) override;
  int ProgressControlBarHeight(TqxBarItemControl*) override;
  int SubMenuControlBeginGroupSize() override;
  int SubMenuGetSeparatorSize() override;
  int BarBeginGroupSideSize() override { return (BarBeginGroupSize() - 1) / 2; }
  int BarBorderSize() override { return 0; }
  bool BarCaptionTransparent() override { return true; }
  void BarCaptionFillBackground(TqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                const TRect& R) override;
  int SubMenuControlArrowsOffset() override { return 1; }
  TRect SubMenuControlBeginGroupRect(TCustomqxBarControl* ABarSubMenuControl, TqxBarItemControl* AControl,
                                     const TRect& AItemRect) override;
  int SubMenuControlDetachCaptionAreaSize(TCustomqxBarControl* ABarSubMenuControl) override {
    return TqxBarPainter::SubMenuControlDetachCaptionAreaSize(ABarSubMenuControl) - 2; // caption height + 1
  }
  // Shrinks the caller's rectangle in place by 2 on each side, so its width and height each lose
  // 4: (0, 0, 100, 20) becomes (2, 2, 98, 18). Calling it twice on one rectangle shrinks it twice.
  void SubMenuControlOffsetDetachCaptionRect(TCustomqxBarControl*, TRect& R) override { R.Inflate(-2, -2); }
  HBRUSH SubMenuControlToolbarItemsBrush(TCustomqxBarControl*) override;
  void SubMenuControlDrawClientBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, HBRUSH ABrush,
                                      const TRect& R) override;
  // The rectangle carries four indents, one per side, and not a position: 1 on the left, top,
  // right and bottom.
  TRect GetCustomColorButtonIndents(TqxBarPaintType) override { return TRect(1, 1, 1, 1); }
  bool IsDateNavigatorFlat() override { return true; }
  int SysPanelSize() override;
  TRect GetSpinEditButtonIndents(TqxBarPaintType) override { return TRect(); }
  TColor ProgressControlBarBrushColor() override;
  TColor EditGetEnabledBkColor(TqxBarItemControl*) override;
  TColor EditGetDisabledBkColor(TqxBarItemControl*) override;
  TColor EditGetEnabledTextColor(TqxBarItemControl*) override;
  TColor EditGetDisabledTextColor(TqxBarItemControl*) override;
  bool IsQuickControlPopupOnRight() override { return true; }
  bool IsButtonControlArrowFlat() override { return true; }
  // Adds one to the height passed in, so 22 becomes 23; feeding a result back in would add
  // another.
  int CorrectButtonControlDefaultHeight(int ADefaultHeight) override { return ADefaultHeight + 1; }
  bool EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams* ADrawParams) override;
  int EditControlCaptionAbsoluteLeftIndent(TqxBarItemControlDrawParams*) override { return 6; }
  int EditControlCaptionRightIndent(TqxBarItemControlDrawParams*) override { return 5; }
  // Only the left side is indented, by 5; the other three stay at 0.
  TRect EditControlSubMenuGlyphIndents(TqxBarItemControlDrawParams*) override { return TRect(5, 0, 0, 0); }
  HBRUSH EditControlGetRightCaptionIndentBrush(TqxBarItemControlDrawParams* ADrawParams) override;
  int ComboControlArrowOffset() override { return 0; }
  void CustomComboDrawItem(TqxBarCustomCombo* ACombo, TCanvas* ACanvas, int AIndex, const TRect& R,
                           TOwnerDrawState AState) override;

  // --- drawing ----------------------------------------------------------------------------------
  void DockControlFillBackground(TqxDockControl* ADockControl, HDC DC, TColor AColor, HBRUSH ABrush,
                                 const TRect& AWholeR, const TRect& ASourceR, const TRect& ADestR) override;
  // R is a non-const reference, so the caller must not count on it still holding the outer
  // rectangle afterwards.
  void BarDrawDockedBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                              TRect& R) override;
  // Takes two rectangles: CR is read-only, while R may come back changed.
  void BarDrawFloatingBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                const TRect& CR, TRect& R) override;
  void BarDrawCloseButton(TqxBarControl* ABarControl, HDC DC, const TRect& R) override;
  void BarDrawBeginGroup(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH ABrush,
                         bool AHorizontalLine) override;
  // AState uses the toolbar's numbering from 0 to 4. MDIButtonThemeState translates that numbering
  // for the window theme, so the two must not be mixed.
  void BarDrawMDIButton(TqxBarControl* ABarControl, int AButton, int AState, HDC DC, const TRect& R) override;
  void DrawButtonControlArrowBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                        HBRUSH ABrush) override;
  void DrawButtonControlArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  void DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  void SubMenuControlDrawBeginGroup(TCustomqxBarControl* ABarSubMenuControl, TqxBarItemControl* AControl,
                                    const TRect& ABeginGroupRect, TkxCanvas* ACanvas) override;
  void SubMenuControlDrawSeparator(TkxCanvas* ACanvas, const TRect& R) override;
  void SubMenuControlDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R) override;
  void ColorComboDrawCustomButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  void ColorComboDrawCustomButtonAdjacentZone(TqxBarItemControlDrawParams* ADrawParams,
                                              const TRect& R) override;
  void SpinEditControlDrawButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                 int APart) override;
  void ProgressControlDrawBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R) override;
  void ProgressControlDrawChunks(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                 HBRUSH ABrush) override;
  // R is a non-const reference here as well; keep a copy if the full edit rectangle is needed
  // after the border is drawn.
  void EditControlDrawBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R) override;
  void ComboControlDrawArrowButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                   bool AInClientArea) override;
  void DateNavigatorDrawButton(TqxBarItemControl* AItem, HDC DC, bool APressed, const String& ACaption,
                               const TRect& R) override {
    DateNavigatorDrawNativeButton(AItem, DC, APressed, ACaption, R);
  }
  void BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                             const TRect& R) override;

  // The toolbar button state of a glyph frame: 4 disabled, 3 pressed, 5 checked (or dropped down
  // without a split), 2 hot, 1 normal.
  static int GlyphFrameState(bool AEnabled, bool AIsSplit, bool ADroppedDown, bool ADrawDowned, bool ADowned,
                             bool ASelected);
  // The window theme's state of an MDI button in the toolbar's state (0 normal, 1 disabled, 2 hot,
  // 3 held with the mouse outside, 4 pressed).
  static int MDIButtonThemeState(int AState);

protected:
  // Receives the split, dropped-down, downed and selected flags that GlyphFrameState takes, but no
  // enabled flag, which that function also needs.
  void PaintGlyphFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit, bool ADroppedDown,
                       bool ADrawDowned, bool ADowned, bool ASelected, bool AGlyphEmpty,
                       TqxBarPaintType APaintType, const TRect& R, bool AHasRoom, HBRUSH ABrush) override;
  void PaintCheckSign(TqxBarItemControl* ABarItemControl, HDC DC, int AScale, int X, int Y) override;
  bool UseFadedDisabledImages(TCustomqxBarControl*) override { return true; }
  bool IsMenuLikeItem(TqxBarItemControl* ABarItemControl) override;
  // Both X and R are passed by reference, so the text origin and the caption rectangle can be
  // adjusted together.
  void FloatingCaptionTextOrigin(TqxBarControl* ABarControl, int& X, TRect& R) override;
  // Grows with the dot, so the spacing keeps its proportion: a dot of 1 gives 2 and a dot of 2
  // gives 4.
  int EllipsisDotOffset(int ADotSize) override { return 2 * ADotSize; }
  void PaintEllipsisDot(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  TkxCustomLookAndFeelPainter* LookAndFeelPainter() override;

private:
  // What it measures belongs to the class and not to one painter, so a size read before another
  // painter was constructed may be out of date and should be asked for again.
  void CacheThemeMetrics();
};
