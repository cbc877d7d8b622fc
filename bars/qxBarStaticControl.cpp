/*
 * Measures labels and separators and hands their drawing to the bar's painter. The view structure
 * decides which parts exist, and both the separator's menu height and its look depend on it, so
 * the draw parameters must be filled before measuring. Without a painter nothing is drawn and
 * painter-supplied sizes count as zero.
 */
#include "bars/qxBarStaticControl.h"

#include "bars/qxBarControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainter.h"
#include "foundation/kxGraphicsCanvas.h"

KX_CLASS_INFO(TqxBarCustomStaticControl) {}
KX_CLASS_INFO(TqxBarSeparatorControl) {}

// Gives null when the item control is not a static one.
TqxBarCustomStaticControl* TqxBarStaticLikeControlDrawParams::GetBarStaticControl() const {
  return dynamic_cast<TqxBarCustomStaticControl*>(GetBarItemControl());
}

// --- labels ---------------------------------------------------------------------------------------

bool TqxBarCustomStaticControl::CanSelect() {
  TqxBarManager* manager = GetBarManager();
  return TqxBarItemControl::CanSelect() && manager != nullptr && manager->GetIsCustomizing();
}

// Caption and icon are decided independently, so the result may be empty.
TqxBarItemControlViewStructure TqxBarCustomStaticControl::GetDefaultViewStructure() {
  TqxBarItemControlViewStructure result;
  TqxBarItem* item = GetItem();
  if (item != nullptr && item->GetShowCaption()) result += cpText;
  if (HasImage(GetViewSize())) result += cpIcon;
  return result;
}

void TqxBarCustomStaticControl::DrawContent(const TRect& ARect, TqxBarPaintType) {
  if (TqxBarPainter* painter = GetPainter()) painter->DrawStaticGlyphAndCaption(FDrawParams, ARect);
}

// --- separators -----------------------------------------------------------------------------------

void TqxBarSeparatorControl::FillDrawParams(bool AFull) {
  // The base fills the shared fields first. The cast relies on GetDrawParamsClass, so a subclass
  // that overrides it must return a class derived from the separator's parameters.
  TqxBarCustomStaticControl::FillDrawParams(AFull);
  static_cast<TqxBarSeparatorControlDrawParams*>(FDrawParams)->IsTop =
      FItemLink != nullptr && FItemLink->GetVisibleIndex() == 0;
}

TqxBarItemControlViewStructure TqxBarSeparatorControl::GetDefaultViewStructure() {
  TqxBarItem* item = GetItem();
  // A caption appears only in a menu; on a toolbar the structure is empty and the separator is a
  // bare line.
  if (GetPaintType() == ptMenu && item != nullptr && item->GetShowCaption()) return {cpText};
  return {};
}

void TqxBarSeparatorControl::GetTextColors(bool AEnabled, bool ASelected, bool AFlat, TColor& ATextColor,
                                           TColor& AShadowColor) {
  if (TqxBarPainter* painter = GetPainter()) {
    painter->SeparatorControlGetTextColors(this, AEnabled, ASelected, AFlat, ATextColor, AShadowColor);
  } else {
    ATextColor = clBtnText;
    AShadowColor = clBtnText;
  }
}

void TqxBarSeparatorControl::DrawContent(const TRect& ARect, TqxBarPaintType) {
  if (TqxBarPainter* painter = GetPainter()) painter->DrawSeparatorControl(FDrawParams, ARect);
}

void TqxBarSeparatorControl::SelectFont(HFONT AFontHandle, TkxStyle* AStyle,
                                        TqxBarItemControlFontState& AState) {
  if (qxBarGetStyleValues(AStyle).Font != nullptr) {
    TqxBarCustomStaticControl::SelectFont(AFontHandle, AStyle, AState);
    return;
  }
  // No font handle is selected on this path, and the state records that. Bold is added to the
  // canvas font's present style instead.
  AState.Selected = false;
  if (TkxCanvas* canvas = GetPaintCanvas())
    canvas->GetFont()->SetStyle(canvas->GetFont()->GetStyle() + TFontStyles{fsBold});
}

void TqxBarSeparatorControl::UnselectFont(TqxBarItemControlFontState& AState) {
  TqxBarCustomStaticControl::UnselectFont(AState);
  // Clears the whole style set, not just bold, whichever path SelectFont took.
  if (TkxCanvas* canvas = GetPaintCanvas()) canvas->GetFont()->SetStyle(TFontStyles());
}

void TqxBarSeparatorControl::GetPartIndents(TqxBarItemControlPart APart, TRect& AIndents) {
  TqxBarPainter* painter = GetPainter();
  AIndents = painter != nullptr ? painter->SeparatorControlGetIndents(FDrawParams, APart) : TRect();
}

int TqxBarSeparatorControl::GetMenuHeight() {
  // Without a caption the height is just the parent's separator size.
  if (!FDrawParams->ViewStructure.Contains(cpText)) return FParent != nullptr ? FParent->SeparatorSize() : 0;
  TqxBarPainter* painter = GetPainter();
  const int size = painter != nullptr ? painter->SeparatorControlSeparatorSize() : 0;
  const bool top = FItemLink != nullptr && FItemLink->GetVisibleIndex() == 0;
  // The first visible separator needs room for one line, the others for two. With a size of 2 and
  // a text height of 17 that makes 19 or 21.
  return size * (top ? 1 : 2) + TqxBarCustomStaticControl::GetMenuHeight();
}

// Room for the icon column and the tail area; the caption's width is not part of it.
int TqxBarSeparatorControl::MinimumWidth() {
  TqxBarPainter* painter = GetPainter();
  return (painter != nullptr ? painter->GetTailAreaSize(FDrawParams) : 0) +
         (FParent != nullptr ? FParent->FIconAreaSize : 0);
}

int TqxBarSeparatorControl::GetHorzWidth() { return FParent != nullptr ? FParent->SeparatorSize() : 0; }
