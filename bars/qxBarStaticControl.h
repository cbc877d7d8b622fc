#pragma once
// The item controls of labels and separators: a label shows its caption and glyph and is never
// clicked; a separator draws a dividing line, in a menu optionally with a bold caption on it.

#include "bars/qxBarDrawParams.h"
#include "bars/qxBarItemControl.h"

class TqxBarCustomStaticControl : public TqxBarItemControl {
  KX_CLASS(TqxBarCustomStaticControl, TqxBarItemControl)
  using TqxBarItemControl::TqxBarItemControl;
  bool AcceptsClick() override { return false; }
  // Only while customizing: then a label can be picked like any link.
  bool CanSelect() override;
  TqxBarItemControlViewStructure GetDefaultViewStructure() override;
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override {
    return TqxBarStaticLikeControlDrawParams::StaticClass();
  }
  void DrawContent(const TRect& ARect, TqxBarPaintType APaintType) override;
};

class TqxBarSeparatorControl : public TqxBarCustomStaticControl {
  KX_CLASS(TqxBarSeparatorControl, TqxBarCustomStaticControl)
  using TqxBarCustomStaticControl::TqxBarCustomStaticControl;
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override {
    return TqxBarSeparatorControlDrawParams::StaticClass();
  }
  void FillDrawParams(bool AFull) override;
  TqxBarItemControlViewStructure GetDefaultViewStructure() override;
  // A separator keeps the normal size in a menu of large items.
  TqxBarMenuItemSize GetItemSize() override { return misNormal; }
  void GetTextColors(bool AEnabled, bool ASelected, bool AFlat, TColor& ATextColor,
                     TColor& AShadowColor) override;
  void DrawContent(const TRect& ARect, TqxBarPaintType APaintType) override;
  // Without a style font the caption is bold.
  void SelectFont(HFONT AFontHandle, TkxStyle* AStyle, TqxBarItemControlFontState& AState) override;
  void UnselectFont(TqxBarItemControlFontState& AState) override;
  void GetPartIndents(TqxBarItemControlPart APart, TRect& AIndents) override;
  int GetGlyphAreaWidth() override { return 0; }
  int GetMenuHeight() override;
  int MinimumWidth() override;
  int GetHorzHeight() override { return EffectiveTextSize(); }
  int GetHorzWidth() override;
};
