#pragma once
// The classic three-dimensional look: raised and sunken edges on the button face, the highlight
// colour under the selected menu item, two gripper fingers on docked toolbars. The painter of the
// standard style and of the look-and-feel style under a skin.

#include "bars/qxBarPainter.h"

class TqxBarStandardPainter : public TqxBarPainter {
  KX_CLASS(TqxBarStandardPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;

  int GetBorderSize() override { return 2; }
  void DrawDisabledShadowRect(TqxBarItemControl* ABarItemControl, HDC DC, const TRect& R) override;
  void DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override;
  void FrameAndFillRect(TqxBarItemControl* ABarItemControl, HDC DC, bool APressed, bool ASelected,
                        bool AEnabled, TRect& R) override;
  TRect GetCaptionOffsets() override { return TRect(2, 1, 2, 1); }
  HBRUSH GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType APaintType, bool AGrayScale,
                         bool AForceUseBkBrush, bool ADroppedDown, bool ADrawDowned, bool ADowned,
                         bool ASelected, bool AGlyphEmpty) override;
  int GlyphDownShift(TqxBarItemControl*) override { return 1; }
  int GlyphDrawDownedShift(TqxBarItemControl*, bool) override { return 1; }
  int LoweredBorderSize() override { return 1; }
  int BeforeFingersSize() override { return 2; }
  int FingersSize(TCustomqxBarControl* ABarControl) override {
    return 2 * GripperSize(ABarControl) + BeforeFingersSize() + 1;
  }
  void GetEditTextVerticalOffsets(int& ATop, int& ABottom) override {
    ATop = 0;
    ABottom = 2;
  }
  bool BarAllowHotTrack() override { return false; }
  bool BarAllowQuickCustomizing() override { return false; }
  // The system close glyph inside a frame of the caption colour.
  void BarDrawCloseButton(TqxBarControl* ABarControl, HDC DC, const TRect& R) override;
  // Floating: the mark sits at the caption's left end, 13 pixels wide.
  TRect BarMarkItemRect(TqxBarControl* ABarControl) override;
  void BarDrawDockedBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                              TRect& R) override;
  void BarDrawFloatingBarBorder(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                const TRect& CR, TRect& R) override;
  int BarHorSize() override { return 4; }
  int BarTopSize() override { return 2; }
  int BarBottomSize() override { return 1; }
  // The system caption glyphs; the close button alone is flat when the manager asks for it.
  void BarDrawMDIButton(TqxBarControl* ABarControl, int AButton, int AState, HDC DC, const TRect& R) override;
  bool BarUseSystemClose() override { return true; }
  bool BarUseSystemNCBorder() override { return true; }
  int SubMenuBeginGroupIndent() override { return 2; }
  void DrawButtonControlArrowBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                        HBRUSH ABrush) override;
  void ComboControlDrawSimpleButton(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                    HBRUSH ABrush) override;
  void DropDownListBoxDrawBorder(HDC DC, TColor AColor, const TRect& R) override;
  // Menus that show non-recent items draw them on a recessed panel.
  void SubMenuControlDrawItemFrame(TCustomqxBarControl* ABarSubMenuControl, TqxBarItemControl* AControl,
                                   int AIndex, const TRect& R, HDC DC) override;
  bool SubMenuControlIsOffsetRecentGroupNeeded() override { return true; }
  TRect SubMenuControlContentRectOffset(TCustomqxBarControl* ABarSubMenuControl) override;
  int SubMenuControlClientBorderSize() override { return 2; }
  bool CanUpdateBarPartly() override { return true; }
  void BarDrawMarkBackground(TCustomqxBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                             const TRect& R) override;

protected:
  void PaintGlyphFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit, bool ADroppedDown,
                       bool ADrawDowned, bool ADowned, bool ASelected, bool AGlyphEmpty,
                       TqxBarPaintType APaintType, const TRect& R, bool AHasRoom, HBRUSH ABrush) override;
  // The tick of a checked item without glyph, AScale times its small size, from (X, Y).
  void PaintCheckSign(TqxBarItemControl* ABarItemControl, HDC DC, int AScale, int X, int Y) override;
  bool ReservedStandardQuery() override { return true; }
  bool IsShortRect(const TRect&) override { return false; }
  // Embossed: one stroke in the highlight colour, the other in the shadow colour.
  void BarDrawTruncationChevrons(TqxBarControl* ABarControl, HDC DC, int AOffset) override;
  TkxCustomLookAndFeelPainter* LookAndFeelPainter() override;
  // The fingers of a docked toolbar's grip; AFirst is the first finger's strip.
  virtual void DrawGripFingers(TCustomqxBarControl* ABarControl, HDC DC, const TRect& AFirst);
  void DrawGripFinger(TCustomqxBarControl* ABarControl, HDC DC, const TRect& AFinger);
};
